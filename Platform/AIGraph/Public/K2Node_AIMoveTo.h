#pragma once

#include "CoreMinimal.h"
#include "K2Node_BaseAsyncTask.h"

/**
 * AI MoveTo: orders a pawn with an AI controller to move to a location or an actor through the AI module's move
 * proxy, with an execution output for success and one for failure, each with the movement result.
 */
class AIGRAPH_API UK2Node_AIMoveTo : public UK2Node_BaseAsyncTask
{
	DECLARE_CLASS_INTRINSIC(UK2Node_AIMoveTo, UK2Node_BaseAsyncTask, CLASS_Native, TEXT("/Script/AIGraph"))

public:
	/** The node always stands for the move proxy the AI helper library makes. */
	UK2Node_AIMoveTo();

	FText GetTooltipText() const override;
	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	FText GetMenuCategory() const override;
};
