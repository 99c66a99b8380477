#pragma once

#include "CoreMinimal.h"

class FProperty;

/** The reflection metadata by which the material editor's nodes show an expression's inputs and settings. */
namespace MaterialExpressionMetaData
{
	/** An edited property the node shows as an input pin of its own ("Primary": always shown; "Advanced": in the advanced view). */
	FProperty* ShowAsInputPin(FProperty* Property, const TCHAR* Where);

	/** An input the expression compiles without: an open one uses the property that OverridingProperty names, if any. */
	void MarkOptionalInput(FProperty* Input);

	/** The property an open input uses instead of a link. */
	void MarkOverridingProperty(FProperty* Property, const TCHAR* InputName);
}
