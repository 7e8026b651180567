// The object that owns the test programs' precompiled header: it holds no code.
