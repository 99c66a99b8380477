#pragma once

namespace SharedPointerInternals
{
	// The parameter type of the empty shared and weak pointers' constructors, which a nullptr converts to.
	struct FNullTag
	{
	};
}
