// What a screen reader is told of the controls, where Qt 6.4 tells it
// otherwise: each workaround says which Qt behaviour it stands in for.
#pragma once

// The interfaces of the result list (TMemo), the number field (TEdit) and
// the buttons (TButton), for every such control from now on. The window
// calls it as it is made.
void UseControlsAccessibleInterfaces();
