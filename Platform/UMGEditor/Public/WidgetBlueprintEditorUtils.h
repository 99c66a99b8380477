#pragma once

#include "CoreMinimal.h"

class UClass;
class UObject;
class UWidget;
class UWidgetBlueprint;

/** The designer's edits of a Widget Blueprint's widget tree. */
class UMGEDITOR_API FWidgetBlueprintEditorUtils
{
public:
	enum class EDeleteWidgetWarningType
	{
		WarnAndAskUser,
		DeleteSilently,
	};

	/**
	 * Removes the widgets and everything below them from the tree, with their variables and property bindings.
	 * Each removed widget moves into the transient package under a fresh name, so its name is free at once while
	 * undo can still bring it back.
	 */
	static void DeleteWidgets(UWidgetBlueprint* Blueprint, TSet<UWidget*> Widgets, EDeleteWidgetWarningType WarningType);

	/** Sets each named property of Object from its text, in the property text format; unknown names are skipped. */
	static void ImportPropertiesFromText(UObject* Object, const TMap<FName, FString>& ImportedProperties);
};
