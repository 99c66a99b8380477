#pragma once

#include "CoreTypes.h"

enum class EWindowDrawAttentionRequestType
{
	/** Until the window is activated. */
	UntilActivated,
	/** Stops a request made earlier. */
	Stop,
};

/** How a window asks for the user's attention (flashing its task-bar entry). */
struct FWindowDrawAttentionParameters
{
	FWindowDrawAttentionParameters() = default;
	explicit FWindowDrawAttentionParameters(EWindowDrawAttentionRequestType InRequestType) : RequestType(InRequestType) {}

	EWindowDrawAttentionRequestType RequestType = EWindowDrawAttentionRequestType::UntilActivated;
};
