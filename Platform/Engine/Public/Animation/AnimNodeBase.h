#pragma once

#include "CoreMinimal.h"
#include "UObject/Class.h"

/** Base of the runtime nodes of anim graphs; an anim graph node's "Node" property is one of these. */
struct FAnimNode_Base
{
	ENGINE_API static UScriptStruct* StaticStruct();

	bool operator==(const FAnimNode_Base&) const = default;
};

/** A link to the node that feeds a pose input. */
struct FPoseLinkBase
{
	ENGINE_API static UScriptStruct* StaticStruct();

	int32 LinkID = INDEX_NONE;
	/** The link the editor's debugger shows for this input. */
	int32 SourceLinkID = INDEX_NONE;

	bool operator==(const FPoseLinkBase&) const = default;
};

/** A pose input in local space. */
struct FPoseLink : public FPoseLinkBase
{
	ENGINE_API static UScriptStruct* StaticStruct();

	bool operator==(const FPoseLink&) const = default;
};

/** A pose input in component space. */
struct FComponentSpacePoseLink : public FPoseLinkBase
{
	ENGINE_API static UScriptStruct* StaticStruct();

	bool operator==(const FComponentSpacePoseLink&) const = default;
};
