#include "sensitivity.h"
// (being written)
