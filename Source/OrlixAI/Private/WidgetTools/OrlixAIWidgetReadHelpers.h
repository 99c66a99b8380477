#pragma once

#include "CoreMinimal.h"
#include "Dom/JsonObject.h"
#include "Dom/JsonValue.h"

class UObject;
class UWidget;
class UWidgetBlueprint;

/** The JSON picture of a Widget Blueprint's widget tree, shared by the widget read and edit tools. Only reads. */
namespace WidgetReadHelpers
{
	/** How a tree shows its widgets' texts: whole for a read, quoted in an edit's reply, which may have just set them. */
	enum class ETreeTexts : uint8
	{
		Whole,
		Quoted
	};

	/**
	 * The tree document: "widget", "parent_class", "root" (node or null), "named_slots" (slot name to content
	 * name), "widget_count" and, when there are any, the "orphaned" nodes that the root does not reach.
	 */
	TSharedPtr<FJsonObject> BuildWidgetTreeData(UWidgetBlueprint* Blueprint, ETreeTexts Texts = ETreeTexts::Whole);
	/** One widget's node with its slot, text and, for panels, its children; an empty object for null. */
	TSharedPtr<FJsonObject> SerializeWidget(UWidget* Widget, ETreeTexts Texts = ETreeTexts::Whole);
	/** Adds Widget and every widget below it through panel children to Reachable. */
	void CollectReachable(UWidget* Widget, TSet<UWidget*>& Reachable);
	/** The name of the object's class ("" for null): the class word of every widget tool reply. */
	FString ShortClassName(const UObject* Object);
	TArray<TSharedPtr<FJsonValue>> Floats2(double A, double B);
	TArray<TSharedPtr<FJsonValue>> Floats4(double A, double B, double C, double D);
}
