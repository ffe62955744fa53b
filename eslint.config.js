// ESLint's checks on the page's own JavaScript (.ci/lint runs them): web/page.js, which
// runs inside the program's talven.js, and the service worker web/sw.js.
import js from '@eslint/js';
import globals from 'globals';

export default [
  {
    files: ['web/page.js'],
    ...js.configs.recommended,
    languageOptions: {
      ecmaVersion: 2020,
      sourceType: 'script',
      globals: {
        ...globals.browser,
        // What the Emscripten runtime around it gives.
        Module: 'writable',
        callUserCallback: 'readonly',
        HEAPU8: 'readonly',
        FS: 'readonly',
        IDBFS: 'readonly',
        UTF8ToString: 'readonly',
        lengthBytesUTF8: 'readonly',
        stringToUTF8: 'readonly',
        _malloc: 'readonly',
        _free: 'readonly',
      },
    },
  },
  {
    files: ['web/sw.js'],
    ...js.configs.recommended,
    languageOptions: {
      ecmaVersion: 2020,
      sourceType: 'script',
      globals: globals.serviceworker,
    },
  },
];
