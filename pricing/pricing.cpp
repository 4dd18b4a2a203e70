#include "pricing.h"
// (being written)
