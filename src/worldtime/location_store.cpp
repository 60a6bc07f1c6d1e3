// Plug-in points filled by the location table module; until then they do nothing.
#include "worldtime/location_store.h"

void SetDefaultReferenceLocation() {}
void LoadStoredReferenceLocation() {}
void LoadLocationFile() {}
void ResetClockLocation() {}
void SaveReferenceLocation() {}
