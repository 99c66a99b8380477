#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "ScriptTestObject.generated.h"

/** A small object with script-callable functions of every supported shape, reflected by the build's header tool. */
UCLASS()
class UScriptTestObject : public UObject
{
	GENERATED_BODY()

public:
	/** Text repeated Count times, upper-cased when bUpper. */
	UFUNCTION()
	FString Repeat(const FString& Text, bool bUpper, int32 Count);

	UFUNCTION()
	void Remember(FString Text) { Remembered.Add(Text); }

	UFUNCTION()
	bool IsEven(int32 Value) const { return Value % 2 == 0; }

	UFUNCTION(BlueprintCallable, Category = "Test", meta = (ToolTip = "How many texts were remembered"))
	int32 CountRemembered() const { return Remembered.Num(); }

	UFUNCTION()
	void Clear();

	TArray<FString> Remembered;
};
