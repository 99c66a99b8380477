#pragma once

#include "CoreMinimal.h"
#include "Input/Reply.h"
#include "Styling/SlateTypes.h"
#include "Types/SlateEnums.h"

/** A button was clicked; the reply says whether the click was handled. */
DECLARE_DELEGATE_RetVal(FReply, FOnClicked);
/** The text of an entry widget changed while the user typed. */
DECLARE_DELEGATE_OneParam(FOnTextChanged, const FText&);
/** The user finished a text entry (Enter, focus moved away, cleared). */
DECLARE_DELEGATE_TwoParams(FOnTextCommitted, const FText&, ETextCommit::Type);
/** A check box changed its state. */
DECLARE_DELEGATE_OneParam(FOnCheckStateChanged, ECheckBoxState);
