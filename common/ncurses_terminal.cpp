// The terminal back end (ncursesw) will live here.
