/*
 * Gathers the delegate headers and turns the DECLARE_ macros into plain aliases of TDelegate,
 * which holds one binding, or TMulticastDelegate, which holds a list of them. No macro creates a
 * new class, so two names declared with the same signature are one type and cannot tell overloads
 * apart.
 */
#pragma once

#include "CoreTypes.h"
#include "Delegates/IDelegateInstance.h"
#include "Delegates/DelegateBase.h"
#include "Delegates/MulticastDelegateBase.h"
#include "Delegates/DelegateSignatureImpl.inl"

using FSimpleDelegate = TDelegate<void()>;
using FSimpleMulticastDelegate = TMulticastDelegate<void()>;

/** The suffix of the function that declares a delegate's signature ("OnOpened__DelegateSignature"). */
#define HEADER_GENERATED_DELEGATE_SIGNATURE_SUFFIX TEXT("__DelegateSignature")

#define DECLARE_DELEGATE(Name) using Name = TDelegate<void()>
/* A parameter type with a comma outside parentheses, such as TMap<int32, FString>, is split into
   two macro arguments; give it an alias first. */
#define DECLARE_DELEGATE_OneParam(Name, P1) using Name = TDelegate<void(P1)>
#define DECLARE_DELEGATE_TwoParams(Name, P1, P2) using Name = TDelegate<void(P1, P2)>
#define DECLARE_DELEGATE_ThreeParams(Name, P1, P2, P3) using Name = TDelegate<void(P1, P2, P3)>
#define DECLARE_DELEGATE_FourParams(Name, P1, P2, P3, P4) using Name = TDelegate<void(P1, P2, P3, P4)>
#define DECLARE_DELEGATE_FiveParams(Name, P1, P2, P3, P4, P5) using Name = TDelegate<void(P1, P2, P3, P4, P5)>
/* The return type comes before the name: (bool, FOnCheck) gives TDelegate<bool()>. */
#define DECLARE_DELEGATE_RetVal(R, Name) using Name = TDelegate<R()>
#define DECLARE_DELEGATE_RetVal_OneParam(R, Name, P1) using Name = TDelegate<R(P1)>
#define DECLARE_DELEGATE_RetVal_TwoParams(R, Name, P1, P2) using Name = TDelegate<R(P1, P2)>
#define DECLARE_DELEGATE_RetVal_ThreeParams(R, Name, P1, P2, P3) using Name = TDelegate<R(P1, P2, P3)>
/* There is no form with a return type, as Broadcast in the base drops what its bindings return. */
#define DECLARE_MULTICAST_DELEGATE(Name) using Name = TMulticastDelegate<void()>
#define DECLARE_MULTICAST_DELEGATE_OneParam(Name, P1) using Name = TMulticastDelegate<void(P1)>
#define DECLARE_MULTICAST_DELEGATE_TwoParams(Name, P1, P2) using Name = TMulticastDelegate<void(P1, P2)>
#define DECLARE_MULTICAST_DELEGATE_ThreeParams(Name, P1, P2, P3) using Name = TMulticastDelegate<void(P1, P2, P3)>
#define DECLARE_MULTICAST_DELEGATE_FourParams(Name, P1, P2, P3, P4) using Name = TMulticastDelegate<void(P1, P2, P3, P4)>
/* Gives the same type as DECLARE_MULTICAST_DELEGATE, so the macro itself adds no locking. */
#define DECLARE_TS_MULTICAST_DELEGATE(Name) DECLARE_MULTICAST_DELEGATE(Name)
#define DECLARE_TS_MULTICAST_DELEGATE_OneParam(Name, P1) DECLARE_MULTICAST_DELEGATE_OneParam(Name, P1)
/* Owner is dropped in the expansion: it gives that class no special access, and events of
   different owners with equal parameters share one type. */
#define DECLARE_EVENT(Owner, Name) using Name = TMulticastDelegate<void()>
#define DECLARE_EVENT_OneParam(Owner, Name, P1) using Name = TMulticastDelegate<void(P1)>
#define DECLARE_EVENT_TwoParams(Owner, Name, P1, P2) using Name = TMulticastDelegate<void(P1, P2)>
#define DECLARE_EVENT_ThreeParams(Owner, Name, P1, P2, P3) using Name = TMulticastDelegate<void(P1, P2, P3)>
