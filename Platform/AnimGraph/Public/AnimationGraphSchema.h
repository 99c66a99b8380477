#pragma once

#include "CoreMinimal.h"
#include "EdGraphSchema_K2.h"

/**
 * The schema of anim graphs: pose pins carry poses (local or component space) between anim nodes. Poses form
 * a tree: a pose pin holds one link at either end, and poses of the two spaces do not mix.
 */
class ANIMGRAPH_API UAnimationGraphSchema : public UEdGraphSchema_K2
{
	DECLARE_CLASS_INTRINSIC(UAnimationGraphSchema, UEdGraphSchema_K2, CLASS_Native, TEXT("/Script/AnimGraph"))

public:
	UAnimationGraphSchema() = default;

	/** True for a pin that carries a pose in either space. */
	static bool IsPosePin(const FEdGraphPinType& PinType);
	static bool IsLocalSpacePosePin(const FEdGraphPinType& PinType);
	static bool IsComponentSpacePosePin(const FEdGraphPinType& PinType);

	/** A new anim graph starts with its result node ("Output Pose"). */
	void CreateDefaultNodesForGraph(UEdGraph& Graph) const override;
	bool ArePinsCompatible(const UEdGraphPin* PinA, const UEdGraphPin* PinB, const UClass* CallingContext = nullptr, bool bIgnoreArray = false) const override;

protected:
	FPinConnectionResponse DetermineConnectionResponseOfCompatibleTypedPins(const UEdGraphPin* PinA, const UEdGraphPin* PinB, const UEdGraphPin* InputPin,
		const UEdGraphPin* OutputPin) const override;
};
