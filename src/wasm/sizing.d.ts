// Types of sizing.mjs: the corv00 sizing in WebAssembly.

/** One input column of corv00-size, as the batch defines it (input_columns.mjs is written from it). */
export interface ColumnInfo {
  name: string;
  /** The name it also goes by in SI (height_mm, ambient_c), or null. */
  si: string | null;
  /** Its unit in the screens' units and in SI ("in"/"mm", "F"/"C", "W"; "" for a text). */
  unit: string;
  siUnit: string;
  required: boolean;
  /** Read as a number field. */
  number: boolean;
  meaning: string;
  /** The report's label for it ("Desired temperature"). */
  label: string;
}

export declare const columns: readonly ColumnInfo[];
/** The input columns' names, in the order of corv00-size's header. */
export declare const inputColumns: readonly string[];
/** The columns that corv00-size also reads in SI: name to SI name. */
export declare const siInputColumns: Readonly<Record<string, string>>;

/** One case's answers, as texts typed into the screens (a number is its text; absent, undefined or
 *  null = not given, read as empty); a column of siInputColumns may come under its SI name instead
 *  (not both). */
export type CaseFields = Record<string, string | number | null | undefined>;

/** corv00-size's options, each key a long option (decimalComma is --decimal-comma): true is the bare
 *  flag, false or undefined leaves it out, anything else is --name=value. corv00-size's own table
 *  reads them, so an unknown or refused one is a problem with its words. */
export interface SizeOptions {
  /** --json: JSON Lines instead of CSV. */
  json?: boolean;
  /** --units: "screens" (F, inches, sq. ft.; also "imperial") or "si" (degrees C, mm, m2, m3/h, W). */
  units?: "screens" | "imperial" | "si";
  /** --delimiter: , ; or tab. */
  delimiter?: "," | ";" | "tab";
  /** --decimal-comma (true or "yes") or --decimal-comma=no. */
  decimalComma?: boolean | "yes" | "no";
  /** --encoding NAME: the bytes' encoding, decoded by the browser's TextDecoder. */
  encoding?: string;
  /** --strict: refuse columns that are no input. */
  strict?: boolean;
  /** --bom (true or "yes") or --bom=no: the CSV's UTF-8 byte-order mark. */
  bom?: boolean | "yes" | "no";
  /** sizeCsv also writes the HTML report, as corv00-size --report FILE does (see reportBytes). */
  report?: boolean;
  /** sizeCase with chart false leaves the report's SVG out (chart null): the charts' data alone. */
  chart?: boolean;
  [option: string]: unknown;
}

/** Why a call could not run at all. A case that is not sized is no problem but a value. */
export interface Problem {
  /** "options": an option refused; "input": the CSV cannot be read or used (empty, its header, its
   *  encoding); "fields": the fields cannot make a case (an unknown name, height and height_mm both). */
  where: "options" | "input" | "fields";
  /** The words corv00-size gives after its name ("--units takes si or screens, not 'metric'"). */
  message: string;
  /** Exactly what corv00-size writes to standard error for it. */
  stderr: string;
}

/** Every call's answer. */
export type Result<T, P = Problem> = { ok: true; value: T } | { ok: false; problem: P };

export interface SizeCsvValue {
  /** Exactly the bytes corv00-size writes to standard output, and the same decoded. */
  bytes: Uint8Array;
  output: string;
  /** Its exit status: 0 every case sized, 1 some not. */
  exitStatus: 0 | 1;
  cases: number;
  notSized: number;
  /** Exactly what it writes to standard error ("" or "corv00-size: 1 of 6 cases could not be sized\n"). */
  message: string;
  /** The input as decoded and sized (see decodeInput). */
  text: string;
  /** With { report: true }: exactly the bytes corv00-size --report FILE writes to FILE; else null. */
  reportBytes: Uint8Array | null;
  report: string | null;
}

/** sizeCsv's problem (corv00-size's exit status 2) has what it wrote before it stopped. */
export interface SizeCsvProblem extends Problem {
  bytes: Uint8Array;
  output: string;
}

/** One output row, keyed by column name as corv00-size --json keys it (in SI: height_mm,
 *  enclosure_temp_c, ..., ac_watts): the text of its CSV field, or null where that is empty. */
export type OutputRow = { line: number } & Record<string, string | null>;

export type StatusKind = "sized" | "beyond_equipment" | "not_sized";

export interface CaseValue {
  /** The case's status and the core's words for it ("sized", "no equipment can hold it", "not sized"). */
  status: { kind: StatusKind; words: string };
  /** The row corv00-size gives for the case. */
  row: OutputRow;
  /** Every field whose text the screens' entry would refuse, with its message, keyed by its name. */
  refused: Record<string, string>;
  /** What the case comes to and why, the report's sentences, its figures in the units asked for. */
  decision: string[];
  /** The screens' own notes for it ("FOR OTHER THAN 115 VAC, 60 HZ REFER TO CATALOG."). */
  notes: string[];
  /** The report summary's short forms: the equipment chosen, the temperature reached (or heat load). */
  chosen: string;
  reached: string;
  /** The case's charts as data (temperature against heat; with a heater, its power against the
   *  minimum ambient), in the units asked for (°C with SI): the ones the report draws. None where the
   *  case is not sized. */
  charts: ChartData[];
  /** The report's SVG chart of the case, null where it is not sized; the chosen curve's wider line
   *  by the class "chosen": style it with chartStyle or chart.css. */
  chart: string | null;
}

/** One chart's data: axes in their units, the curves already cut to the frame, the levels, the
 *  case's point and its label's place, the notes. */
export interface ChartData {
  kind: "cooling" | "heater";
  title: string;
  x: ChartAxis;
  y: ChartAxis;
  levels: { id: string; label: string; style: string; axis: "x" | "y"; value: number }[];
  curves: { id: string; label: string; style: string; width: number; chosen: boolean; clipped: boolean;
    segments: [number, number][][] }[];
  mark: { x: number; y: number; figure: string; label: string; curve: string; column: string; legend: string;
    label_at: { x: number; y: number; anchor: "start" | "end" } } | null;
  notes: string[];
}
export interface ChartAxis {
  title: string;
  unit: string;
  lo: number;
  hi: number;
  ticks: number[];
  decimals: number;
}

/** The terminal program's screen: 25 rows of 80 characters (code page 437 bytes above 127 as "?"),
 *  and of 80 PC text attributes as two hex digits each (foreground in the low four bits,
 *  background in the next three, blink in the top one). */
export interface Screen {
  text: string[];
  attr: string[];
}

export interface OutputColumn {
  name: string;
  unit: string;
  /** The unit as a reader writes it ("\u00B0F" for F, "m\u00B2" for m2), as the report spells it. */
  shown: string;
  type: "number" | "text";
  meaning: string;
}

export interface Catalogue {
  heatExchangers: { model: string; column: string; designation: string }[];
  fanPackages: { model: string; column: string }[];
  airConditioners: { designation: string; several: boolean }[];
  hxSupplyNote: string;
  acSupplyNote: string;
  /** The air conditioners' working range, as the screens write it and in SI. */
  acLowestDesired: { screens: string; si: string };
  acHighestAmbient: { screens: string; si: string };
}

/** One answer letter and what it stands for. */
export interface Answer<M extends string> {
  letter: string;
  meaning: M;
}

export interface Answers {
  nema: Answer<"heat_exchangers" | "fan_packages">[];
  heater: Answer<"insulated" | "uninsulated">[];
  surfaces: Answer<"all_free" | "some_covered">[];
  /** The covered-face codes, in the core's order. */
  faces: string[];
}

export interface Decoded {
  text: string;
  /** The bytes began with a byte-order mark or were not UTF-8 (the output's mark follows it). */
  mark: boolean;
}

/** The bytes as corv00-size decodes them (a mark, UTF-16 by its mark, the encoding named, else UTF-8
 *  with a field that is not UTF-8 as Windows-1252), or the problem it stops with. Sizing the text
 *  gives the rows the bytes give. Needs no module. */
export declare function decodeInput(bytes: Uint8Array | ArrayBuffer,
  options?: { encoding?: string; delimiter?: string }): Result<Decoded>;

export interface Sizing {
  sizeCsv(input: string | Uint8Array, options?: SizeOptions): Result<SizeCsvValue, SizeCsvProblem>;
  /** The report alone, as sizeCsv(input, { ...options, report: true }) gives it. */
  report(input: string | Uint8Array, options?: SizeOptions):
    Result<{ bytes: Uint8Array; html: string; exitStatus: 0 | 1; message: string }, SizeCsvProblem>;
  sizeCase(fields: CaseFields, options?: SizeOptions): Result<CaseValue>;
  /** The result screen as the terminal program shows it (the dialogue run on a terminal in memory, the
   *  case's answers typed in); the value null where the case is not sized. */
  resultScreen(fields: CaseFields, options?: SizeOptions): Result<Screen | null>;
  /** The fields under the names of the units, each with an SI form read as corv00-size reads it and
   *  converted as it converts (36 -> "914.4", "914.4" -> "36"); a field empty, already in those units
   *  or not a number keeps its text; the other fields as given. */
  fieldsInUnits(fields: CaseFields, units: "screens" | "si"): Result<CaseFields>;
  decodeInput: typeof decodeInput;
  columns: readonly ColumnInfo[];
  /** The core's catalogue, every product once. */
  catalogue: Catalogue;
  /** The core's one-letter answers, as the choices send them. */
  answers: Answers;
  /** The core's words for each status. */
  statusWords: Record<StatusKind, string>;
  /** The output columns in those units, in their order. */
  outputColumns(units: "screens" | "si"): OutputColumn[];
  /** A unit as the batch names it (either system), as a reader writes it; any other as it is. */
  shownUnit(unit: string): string;
  /** corv00-size --describe (with { json: true }, --describe --json parsed). */
  describe(options?: { json?: boolean }): string | object;
  version: string;
  /** The stylesheet of sizeCase's charts, as chart.css beside this module holds it. */
  chartStyle: string;
}

/** Loads the module. In Node the .wasm beside this file is read; pass { wasmBinary } to give it. */
export declare function loadSizing(moduleOptions?: { wasmBinary?: ArrayBuffer | Uint8Array }): Promise<Sizing>;
