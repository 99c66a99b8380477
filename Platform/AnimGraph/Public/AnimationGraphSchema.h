#pragma once

#include "CoreMinimal.h"
#include "EdGraphSchema_K2.h"

/**
 * The schema of anim graphs: pose pins carry poses (local or component space) between anim nodes. Poses form
 * a tree: a pose pin holds one link at either end, and poses of the two spaces do not mix.
 */
class UAnimationGraphSchema : public UEdGraphSchema_K2
{
	DECLARE_CLASS_INTRINSIC(UAnimationGraphSchema, UEdGraphSchema_K2, CLASS_Native, TEXT("/Script/AnimGraph"), ANIMGRAPH_API)

public:
	UAnimationGraphSchema() = default;

	/** True for a pin that carries a pose in either space. */
	ANIMGRAPH_API static bool IsPosePin(const FEdGraphPinType& PinType);
	ANIMGRAPH_API static bool IsLocalSpacePosePin(const FEdGraphPinType& PinType);
	ANIMGRAPH_API static bool IsComponentSpacePosePin(const FEdGraphPinType& PinType);
	/** The type of a local-space pose pin. */
	ANIMGRAPH_API static FEdGraphPinType MakeLocalSpacePosePin();

	/** A new anim graph starts with its result node ("Output Pose"). */
	ANIMGRAPH_API void CreateDefaultNodesForGraph(UEdGraph& Graph) const override;
	ANIMGRAPH_API EGraphType GetGraphType(const UEdGraph* TestEdGraph) const override;
	ANIMGRAPH_API bool ArePinsCompatible(const UEdGraphPin* PinA, const UEdGraphPin* PinB, const UClass* CallingContext = nullptr, bool bIgnoreArray = false) const override;

protected:
	ANIMGRAPH_API FPinConnectionResponse DetermineConnectionResponseOfCompatibleTypedPins(const UEdGraphPin* PinA, const UEdGraphPin* PinB, const UEdGraphPin* InputPin,
		const UEdGraphPin* OutputPin) const override;
};
