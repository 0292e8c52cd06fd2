#pragma once

// Everything the program uses of the window system.
#include "platform/ByteIO.h"
#include "platform/Controls.h"
#include "platform/Dialog.h"
#include "platform/DrawContext.h"
#include "platform/Geometry.h"
#include "platform/Menu.h"
#include "platform/System.h"
#include "platform/Window.h"
