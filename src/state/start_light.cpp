// The start of the extra lighting switch (lighting.h).
#include "lighting.h"
#include "start.h"

void startLight(const Start& s) {
    luz = s.luz;
}
