#pragma once

#include "CoreMinimal.h"
#include "Styling/ISlateStyle.h"

struct FSlateBrush;

/** The application's own style set: the editor style in the editor. */
class FAppStyle
{
public:
	SLATECORE_API static const FName GetAppStyleSetName();
	SLATECORE_API static const ISlateStyle& Get();
	/** The brush of that name in the application style, or its default brush when it has none. */
	static const FSlateBrush* GetBrush(const FName PropertyName, const ANSICHAR* Specifier = nullptr) { return Get().GetBrush(PropertyName, Specifier); }
	/** The widget style of that name and type in the application style. */
	template <typename WidgetStyleType>
	static const WidgetStyleType& GetWidgetStyle(const FName PropertyName, const ANSICHAR* Specifier = nullptr)
	{
		return Get().GetWidgetStyle<WidgetStyleType>(PropertyName, Specifier);
	}
};
