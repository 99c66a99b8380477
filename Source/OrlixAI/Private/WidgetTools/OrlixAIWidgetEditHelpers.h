#pragma once

#include "CoreMinimal.h"
#include "Dom/JsonObject.h"
#include "Dom/JsonValue.h"
#include "Types/SlateEnums.h"

class UWidget;
class UWidgetBlueprint;

/**
 * The operations of the widget edit tool on one Widget Blueprint and the readers of their JSON values. Each
 * operation writes exactly one outcome into its result ("success" true after its own fields, or false with
 * "error_code" and "message") and returns whether it succeeded; it runs inside the caller's undo transaction.
 */
namespace WidgetEditHelpers
{
	bool AddWidget(UWidgetBlueprint* Blueprint, const FJsonObject& Operation, FJsonObject& Result);
	bool RemoveWidget(UWidgetBlueprint* Blueprint, const FJsonObject& Operation, FJsonObject& Result);
	bool ReparentWidget(UWidgetBlueprint* Blueprint, const FJsonObject& Operation, FJsonObject& Result);
	bool RenameWidget(UWidgetBlueprint* Blueprint, const FJsonObject& Operation, FJsonObject& Result);
	bool ReplaceWidget(UWidgetBlueprint* Blueprint, const FJsonObject& Operation, FJsonObject& Result);
	bool SetSlotProperty(UWidgetBlueprint* Blueprint, const FJsonObject& Operation, FJsonObject& Result);
	bool SetWidgetProperty(UWidgetBlueprint* Blueprint, const FJsonObject& Operation, FJsonObject& Result);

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
