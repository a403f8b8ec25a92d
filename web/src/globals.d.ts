// What the runtime puts on the page's window for the desktop program, the
// command-line tools and the tests.
interface Window {
  Leafline?: any;
  leaflinePlayer?: any;
  leaflineMovie?: any;
  leaflineReader?: any;
  leaflineEditor?: any;
  leaflineEffectPreview?: any;
  /** Set only by markup that a book must never run (the tests look for it). */
  __pwned?: unknown;
}
