// Types of sizing.mjs: the corv00 sizing in WebAssembly.

/** The input columns of corv00-size, each a field of one case. */
export type InputColumn =
  | "name" | "height" | "width" | "depth" | "covered" | "ambient"
  | "desired" | "measured" | "watts" | "nema" | "heater";

export declare const inputColumns: readonly InputColumn[];

/** The columns corv00-size also reads in SI (millimetres, degrees C), and their SI names. */
export type SiInputColumn = "height_mm" | "width_mm" | "depth_mm" | "ambient_c" | "desired_c" | "measured_c";
export declare const siInputColumns: Readonly<Partial<Record<InputColumn, SiInputColumn>>>;

/** One case's answers, as texts typed into the screens (absent = empty); a column of
 *  siInputColumns may come under its SI name instead (not both). */
export type CaseFields = Partial<Record<InputColumn | SiInputColumn, string>>;

/** corv00-size's options. Only the values listed in `features` are accepted. */
export interface SizeOptions {
  /** JSON Lines instead of CSV (--json). */
  json?: boolean;
  /** As corv00-size --units: "screens" (F, inches, sq. ft.; also "imperial") or "si" (degrees C,
   *  mm, m2, m3/h, W): the figures, the column names and the words in those units. The input's
   *  units follow its column names (height_mm), whatever this says. */
  units?: "screens" | "imperial" | "si";
  /** sizeCsv also writes the HTML report, as corv00-size --report FILE does (see reportBytes). */
  report?: boolean;
}

export interface SizeCsvResult {
  /** Exactly the bytes corv00-size writes to standard output. */
  bytes: Uint8Array;
  /** The same bytes decoded as UTF-8. */
  output: string;
  /** Its exit status: 0 all sized, 1 some not, 2 usage or input error. */
  status: 0 | 1 | 2;
  /** Exactly what it writes to standard error (empty, or lines led by "corv00-size: "). */
  message: string;
  /** With { report: true }: exactly the bytes corv00-size --report FILE writes to FILE, one
   *  self-contained HTML document. null without the option, and after a usage or input error
   *  (status 2), where corv00-size leaves FILE unwritten. */
  reportBytes: Uint8Array | null;
  /** The same bytes decoded (the report is always UTF-8), or null. */
  report: string | null;
}

/** One output row, keyed by column name as corv00-size --json keys it (in SI: height_mm,
 *  enclosure_temp_c, ..., ac_watts): the text of its CSV field (the screens' number text, ".5",
 *  "35.0"; in SI converted as --units si converts it), or null where that is empty. */
export type OutputRow = { line: number } & Record<string, string | null>;

export interface CaseResult {
  /** The row corv00-size gives for the case. */
  row: OutputRow;
  /** Every input column whose text the screens' entry would refuse, with its message, keyed
   *  by the name it was given under. */
  refused: Partial<Record<InputColumn | SiInputColumn, string>>;
  /** What the case comes to, in lines of words, its figures in the units asked for. */
  decision: string[];
  /** The report's SVG chart of the case (one svg element, class "chart"), null where the case
   *  is not sized. The same as the report's but for the chosen curve's wider line, given by the
   *  class "chosen" rather than a style attribute: style it with chartStyle (or chart.css beside
   *  this module), which works under a Content-Security-Policy without 'unsafe-inline'. */
  chart: string | null;
}

/** The terminal program's screen: 25 rows of 80 characters (code page 437 bytes above 127 as
 *  "?"), and of 80 PC text attributes as two hex digits each (foreground in the low four bits,
 *  background in the next three, blink in the top one). */
export interface Screen {
  text: string[];
  attr: string[];
}

export interface Sizing {
  sizeCsv(input: string | Uint8Array, options?: SizeOptions): SizeCsvResult;
  /** Throws when an option is refused or the fields cannot make a case at all. */
  sizeCase(fields: CaseFields, options?: SizeOptions): CaseResult;
  /** The result screen of the case as the terminal program shows it (the dialogue run on a
   *  terminal in memory, the case's answers typed in); null where the case is not sized. */
  caseScreen(fields: CaseFields, options?: SizeOptions): Screen | null;
  /** The case's fields for the units: each column of siInputColumns under its name in those
   *  units, read as corv00-size reads it and converted as it converts (to SI the figure as
   *  --units si writes it, 36 -> "914.4"; to the screens' units the entry a person types for the
   *  SI value, "914.4" -> "36"); a field empty, already in those units or that does not read as a
   *  number keeps its text. The other fields as given. */
  fieldsInUnits(fields: CaseFields, units: "screens" | "si"): CaseFields;
  /** corv00-size --describe. */
  describe(): string;
  version: string;
  /** The stylesheet of sizeCase's charts, as chart.css beside this module holds it. */
  chartStyle: string;
  /** Each option this build takes, with the values it accepts. */
  features: Record<string, string[]>;
}

/** Loads the module. In Node the .wasm beside this file is read; pass
 *  { wasmBinary } to give the bytes yourself. */
export declare function loadSizing(moduleOptions?: { wasmBinary?: ArrayBuffer | Uint8Array }): Promise<Sizing>;
