// The standing pose that kendo_plain and kendo_poser show before the first key.
#pragma once

void storeStartPose();
