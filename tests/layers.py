"""The layers and what each may use: one table for the include rules
(layering_test.py) and the link graph (link_graph_test.py). A layer is a
folder of src/, a CMake library and a namespace of the same name; each
folder's README.md says the same in words."""

MAY_USE = {
    "numeric": [],
    "screen": [],
    "keys": ["screen"],
    "entry": ["keys", "numeric", "screen"],
    "console": ["keys", "entry", "numeric", "screen"],
    "terminal": ["keys", "screen"],
    "sizing": ["numeric"],
    "selection": ["console", "sizing", "numeric"],
    "batch": ["sizing", "numeric"],
    "report": ["batch", "sizing", "numeric"],
    "app": ["batch", "report", "selection", "sizing", "console", "entry", "keys", "numeric", "screen", "terminal"],
    "wasm": ["batch", "report", "selection", "sizing", "console", "entry", "keys", "numeric", "screen"],
}

# Layers built only under emscripten, so absent from a native link graph.
EMSCRIPTEN_ONLY = {"wasm"}

# The executables of app/ and the layers each may link.
PROGRAMS = {
    "corv00": MAY_USE["app"],
    "corv00-size": ["batch", "report", "sizing", "numeric"],
}
