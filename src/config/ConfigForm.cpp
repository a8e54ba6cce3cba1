#include "config/ConfigForm.h"
