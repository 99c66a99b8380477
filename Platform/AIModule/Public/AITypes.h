#pragma once

#include "CoreMinimal.h"

class UScriptStruct;

/** The id of a move or other AI request, as the request's completion reports it. */
struct FAIRequestID
{
	AIMODULE_API static UScriptStruct* StaticStruct();

	FAIRequestID(uint32 InRequestID = InvalidRequestID) : RequestID(InRequestID) {}

	bool IsValid() const { return RequestID != InvalidRequestID; }
	uint32 GetID() const { return RequestID; }

private:
	static constexpr uint32 InvalidRequestID = uint32(-1);

	uint32 RequestID;
};
