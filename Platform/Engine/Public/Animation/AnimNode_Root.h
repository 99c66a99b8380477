#pragma once

#include "CoreMinimal.h"
#include "Animation/AnimNodeBase.h"

/** The final pose of an anim graph. */
struct FAnimNode_Root : public FAnimNode_Base
{
	ENGINE_API static UScriptStruct* StaticStruct();

	/** The group every layer output shares unless one names another. */
	ENGINE_API static FName DefaultSharedGroup;

	FPoseLink Result;

	/** Sets the group of layer outputs this output belongs to. */
	void SetGroup(FName InGroup) { LayerGroup = InGroup; }
	/** The group of layer outputs this output belongs to. */
	ENGINE_API FName GetGroup() const;

	bool operator==(const FAnimNode_Root&) const = default;

protected:
	/** The name of the graph this output belongs to; the compiler fills it in. */
	FName Name;
	/** The group of layer outputs this output belongs to. */
	FName LayerGroup = DefaultSharedGroup;

	friend class UAnimGraphNode_Root;
};
