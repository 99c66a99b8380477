#pragma once

#include "CoreMinimal.h"
#include "UObject/UnrealType.h"

// The metadata of an expression's properties that says how its node shows them, as the engine's reflection data
// carries it (see UMaterialExpression).
namespace MaterialExpressionMetaData
{
	/** An edited property the node shows as an input pin of its own ("Primary": always shown; "Advanced": in the advanced view). */
	inline FProperty* ShowAsInputPin(FProperty* Property, const TCHAR* Where)
	{
		Property->SetMetaData(TEXT("ShowAsInputPin"), Where);
		return Property;
	}

	/** An input the expression compiles without: an open one uses the property that OverridingProperty names, if any. */
	inline void MarkOptionalInput(FProperty* Input)
	{
		Input->SetMetaData(TEXT("RequiredInput"), TEXT("false"));
	}

	/** The property an open input uses instead of a link. */
	inline void MarkOverridingProperty(FProperty* Property, const TCHAR* InputName)
	{
		Property->SetMetaData(TEXT("OverridingInputProperty"), InputName);
	}
}
