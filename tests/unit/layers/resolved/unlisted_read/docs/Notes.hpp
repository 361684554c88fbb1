#pragma once
inline int Notes() { return 2; }
