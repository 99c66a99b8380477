#pragma once

#include "CoreMinimal.h"
#include "UObject/Class.h"

/** Base of the runtime nodes of anim graphs; an anim graph node's "Node" property is one of these. */
struct ENGINE_API FAnimNode_Base
{
	static UScriptStruct* StaticStruct();

	bool operator==(const FAnimNode_Base&) const = default;
};

/** A link to the node that feeds a pose input. */
struct ENGINE_API FPoseLinkBase
{
	static UScriptStruct* StaticStruct();

	int32 LinkID = INDEX_NONE;
	/** The link the editor's debugger shows for this input. */
	int32 SourceLinkID = INDEX_NONE;

	bool operator==(const FPoseLinkBase&) const = default;
};

/** A pose input in local space. */
struct ENGINE_API FPoseLink : public FPoseLinkBase
{
	static UScriptStruct* StaticStruct();

	bool operator==(const FPoseLink&) const = default;
};

/** A pose input in component space. */
struct ENGINE_API FComponentSpacePoseLink : public FPoseLinkBase
{
	static UScriptStruct* StaticStruct();

	bool operator==(const FComponentSpacePoseLink&) const = default;
};
