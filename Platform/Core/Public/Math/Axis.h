#pragma once

/** An axis of a frame, or none. */
namespace EAxis
{
	enum Type
	{
		None,
		X,
		Y,
		Z,
	};
}
