#pragma once
int Allocate();
