#pragma once

// One row of black, grey 128, grey 192, white, red and grey 127, with a colour table and
// as 24-bit pixels.
#define IDB_TEST_SYS_COLOUR_PALETTE 901
#define IDB_TEST_SYS_COLOUR_TRUECOLOUR 902
