#include "options/sheet_page.h"
