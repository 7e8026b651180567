#include "core/machine/bus.h"
#include "tests/support/test_support.h"
