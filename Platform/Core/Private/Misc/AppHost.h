#pragma once

#include "CoreTypes.h"

// What the host program tells Core about itself, where the engine reads its command line; the host's own, so it
// is exported to the stand-in's programs only.
namespace OrlixAppHost
{
	// The headless editor runs unattended: no one sees its windows or answers its dialogs.
	ORLIX_STANDIN_API void SetUnattended(bool bInUnattended);
	// The code a RequestExitWithStatus asked the process to end with, as the engine's Unix platform keeps it.
	ORLIX_STANDIN_API bool HasOverriddenReturnCode(uint8* OutReturnCode);
}
