#pragma once

#include "CoreMinimal.h"
#include "AnimGraphNode_Base.h"
#include "AnimNodes/AnimNode_CurveSource.h"

/** "Curve Source": curves from a source bound by name; titled after the binding while it is no pin. */
class UAnimGraphNode_CurveSource : public UAnimGraphNode_Base
{
	DECLARE_CLASS_INTRINSIC(UAnimGraphNode_CurveSource, UAnimGraphNode_Base, CLASS_Native, TEXT("/Script/AnimGraph"), ANIMGRAPH_API)

private:
	FAnimNode_CurveSource Node;

public:
	UAnimGraphNode_CurveSource() = default;

	FText GetTooltipText() const override;
	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
};
