// The start of kendo_poser's own global (poser.h).
#include "poser.h"
#include "start.h"

void startPoser(const Start& s) {
    espad_int = static_cast<int>(s.phase);
}
