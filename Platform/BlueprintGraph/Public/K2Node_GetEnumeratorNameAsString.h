#pragma once

#include "CoreMinimal.h"
#include "K2Node_GetEnumeratorName.h"

/** Enum to String: the display name of the enumerator wired into "Enumerator". */
class UK2Node_GetEnumeratorNameAsString : public UK2Node_GetEnumeratorName
{
	DECLARE_CLASS_INTRINSIC(UK2Node_GetEnumeratorNameAsString, UK2Node_GetEnumeratorName, CLASS_Native, TEXT("/Script/BlueprintGraph"), BLUEPRINTGRAPH_API)

public:
	UK2Node_GetEnumeratorNameAsString() = default;

	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	FText GetTooltipText() const override;

protected:
	BLUEPRINTGRAPH_API FName GetReturnCategory() const override;
};
