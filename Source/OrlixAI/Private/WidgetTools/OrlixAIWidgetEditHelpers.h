#pragma once

#include "CoreMinimal.h"
#include "Dom/JsonObject.h"
#include "Dom/JsonValue.h"
#include "Types/SlateEnums.h"

class UClass;
class UWidget;
class UWidgetBlueprint;

/**
 * The operations of the widget edit tool on one Widget Blueprint and the readers of their JSON values. Each
 * operation writes exactly one outcome into its result ("success" true after its own fields, or false with
 * "error_code" and "message") and returns whether it succeeded; it runs inside the caller's undo transaction.
 */
namespace WidgetEditHelpers
{
	/** One edit batch: its Widget Blueprint, and the widget classes its operations named, each looked up once. */
	struct FWidgetEditBatch
	{
		UWidgetBlueprint* Blueprint = nullptr;
		/**
		 * By the "class" text (letter case aside, as the lookup takes it): the lookup ranks every widget class. Only a
		 * class found is kept; a text that found none is looked up again for its suggestions.
		 */
		TMap<FString, UClass*> WidgetClasses;
	};

	bool AddWidget(FWidgetEditBatch& Batch, const FJsonObject& Operation, FJsonObject& Result);
	bool RemoveWidget(FWidgetEditBatch& Batch, const FJsonObject& Operation, FJsonObject& Result);
	bool ReparentWidget(FWidgetEditBatch& Batch, const FJsonObject& Operation, FJsonObject& Result);
	bool RenameWidget(FWidgetEditBatch& Batch, const FJsonObject& Operation, FJsonObject& Result);
	bool ReplaceWidget(FWidgetEditBatch& Batch, const FJsonObject& Operation, FJsonObject& Result);
	bool SetSlotProperty(FWidgetEditBatch& Batch, const FJsonObject& Operation, FJsonObject& Result);
	bool SetWidgetProperty(FWidgetEditBatch& Batch, const FJsonObject& Operation, FJsonObject& Result);

	/** The tree's widget of that name (as the tree's FindWidget finds it, without walking the tree), or null. */
	UWidget* FindTreeWidget(const UWidgetBlueprint* Blueprint, const FString& Name);

	/** Writes a failure into Result; returns false for the operation to return. */
	bool Fail(FJsonObject& Result, const FString& ErrorCode, const FString& Message);
	/** Writes "success" true into Result; returns true. */
	bool Succeed(FJsonObject& Result);

	/** An array of at least two numbers: the first two. False, Out untouched, for anything else. */
	bool AsVector2(const TSharedPtr<FJsonValue>& Value, FVector2D& Out);
	/** An array of at least four numbers: the first four. False for anything else. */
	bool AsVector4(const TSharedPtr<FJsonValue>& Value, double& A, double& B, double& C, double& D);
	/** "fill", "left", "center" or "right" (lower case); anything else gives Fill with bOk false. */
	EHorizontalAlignment ParseHAlign(const FString& Text, bool& bOk);
	/** "fill", "top", "center" or "bottom" (lower case); anything else gives Fill with bOk false. */
	EVerticalAlignment ParseVAlign(const FString& Text, bool& bOk);
}
