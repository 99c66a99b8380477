#pragma once

#include "CoreMinimal.h"

struct FSlateBrush;
struct FSlateWidgetStyle;

/** A named set of brushes that widgets look up by name. */
class ISlateStyle
{
public:
	virtual ~ISlateStyle() = default;

	virtual const FName& GetStyleSetName() const = 0;
	/** The brush of that name, or the style's default brush when there is none. */
	virtual const FSlateBrush* GetBrush(const FName PropertyName, const ANSICHAR* Specifier = nullptr) const = 0;
	/** The brush of that name, or null. */
	virtual const FSlateBrush* GetOptionalBrush(const FName PropertyName, const ANSICHAR* Specifier = nullptr,
		const FSlateBrush* const DefaultBrush = nullptr) const = 0;
	virtual const FSlateBrush* GetDefaultBrush() const = 0;

	/**
	 * The widget style of that name and type. When the set has none: DefaultValue when given, else the type's default
	 * style with a warning logged.
	 */
	template <typename WidgetStyleType>
	const WidgetStyleType& GetWidgetStyle(FName PropertyName, const ANSICHAR* Specifier = nullptr, const WidgetStyleType* DefaultValue = nullptr) const
	{
		const FSlateWidgetStyle* Found = GetWidgetStyleInternal(WidgetStyleType::TypeName, PropertyName, Specifier, DefaultValue, DefaultValue == nullptr);
		return Found ? static_cast<const WidgetStyleType&>(*Found) : WidgetStyleType::GetDefault();
	}

protected:
	/** The widget style of that name when it is of the desired type, else DefaultStyle (with a warning if asked). */
	virtual const FSlateWidgetStyle* GetWidgetStyleInternal(const FName DesiredTypeName, const FName StyleName, const ANSICHAR* Specifier,
		const FSlateWidgetStyle* DefaultStyle, bool bWarnIfNotFound) const = 0;
};
