// @ts-check
// Lint rules of the runtime, its tools and its tests.
import js from '@eslint/js';
import globals from 'globals';

export default [
  { ignores: ['node_modules/', 'dist/'] },
  js.configs.recommended,
  {
    languageOptions: { ecmaVersion: 2023, sourceType: 'module' },
    rules: {
      'no-unused-vars': ['error', { args: 'after-used', argsIgnorePattern: '^_', caughtErrors: 'none' }],
      eqeqeq: ['error', 'always', { null: 'ignore' }],
      'no-var': 'error',
      'prefer-const': 'error',
    },
  },
  // The runtime runs in the browser (and its pure modules also in node's tests).
  { files: ['src/**/*.js'], languageOptions: { globals: { ...globals.browser } } },
  // Tools, tests and benchmarks run in node; the functions they hand to the page run in the browser.
  {
    files: ['tools/**/*.mjs', 'test/**/*.mjs', 'bench/**/*.mjs', '*.mjs'],
    languageOptions: { globals: { ...globals.node, ...globals.browser } },
  },
];
