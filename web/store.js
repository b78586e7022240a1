// The project kept in the browser's own storage (localStorage): nothing
// leaves the browser. What is read back is checked as untrusted data.
const KEY = "corv00-project";

export function loadProject(check) {
  try {
    return check(JSON.parse(localStorage.getItem(KEY) ?? "null"));
  } catch {
    return check(null);
  }
}

// False where the browser refuses (storage full or turned off): the
// project then lives as long as the page.
export function saveProject(project) {
  try {
    localStorage.setItem(KEY, JSON.stringify(project));
    return true;
  } catch {
    return false;
  }
}
