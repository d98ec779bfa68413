#pragma once

// Loads the subject window with this title ("看图识物", "语文学习", ...) modally and returns when it has
// been closed.
void LoadCategoryWindowModal(const char* title);
