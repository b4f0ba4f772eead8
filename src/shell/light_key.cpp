// kendo_scene's extra lighting switch.
#include "keys.h"
#include "lighting.h"

bool lightKey(const KeyRow& k) {
    if (k.action != Action::Light) return false;
    luz = -luz;
    return true;
}
