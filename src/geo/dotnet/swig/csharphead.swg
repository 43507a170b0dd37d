/* The runtime of the .NET binding: the tables of the callbacks that the managed caller registers, and the
   reports made through them. It replaces the generator's own runtime: a callback that was never registered is
   skipped rather than called through a null pointer. The managed side is not built here, so no managed code
   is emitted with it. */

%insert(runtime) %{
#include <stddef.h>

typedef enum {
  SWIG_CSharpApplicationException,
  SWIG_CSharpArithmeticException,
  SWIG_CSharpDivideByZeroException,
  SWIG_CSharpIndexOutOfRangeException,
  SWIG_CSharpInvalidCastException,
  SWIG_CSharpInvalidOperationException,
  SWIG_CSharpIOException,
  SWIG_CSharpNullReferenceException,
  SWIG_CSharpOutOfMemoryException,
  SWIG_CSharpOverflowException,
  SWIG_CSharpSystemException
} SWIG_CSharpExceptionCodes;

typedef enum {
  SWIG_CSharpArgumentException,
  SWIG_CSharpArgumentNullException,
  SWIG_CSharpArgumentOutOfRangeException
} SWIG_CSharpExceptionArgumentCodes;

typedef void (SWIGSTDCALL* SWIG_CSharpExceptionCallback_t)(const char *);
typedef void (SWIGSTDCALL* SWIG_CSharpExceptionArgumentCallback_t)(const char *, const char *);
typedef char * (SWIGSTDCALL* SWIG_CSharpStringHelperCallback)(const char *);

static SWIG_CSharpExceptionCallback_t SWIG_csharp_exceptions[11] = { 0 };
static SWIG_CSharpExceptionArgumentCallback_t SWIG_csharp_exceptions_argument[3] = { 0 };
static SWIG_CSharpStringHelperCallback SWIG_csharp_string_callback = 0;

static void SWIGUNUSED SWIG_CSharpSetPendingException(SWIG_CSharpExceptionCodes code, const char *msg) {
  if ((size_t)code >= sizeof(SWIG_csharp_exceptions) / sizeof(SWIG_csharp_exceptions[0])) return;
  SWIG_CSharpExceptionCallback_t callback = SWIG_csharp_exceptions[code];
  if (callback) callback(msg);
}

static void SWIGUNUSED SWIG_CSharpSetPendingExceptionArgument(SWIG_CSharpExceptionArgumentCodes code,
                                                               const char *msg, const char *param_name) {
  if ((size_t)code >= sizeof(SWIG_csharp_exceptions_argument) / sizeof(SWIG_csharp_exceptions_argument[0]))
    return;
  SWIG_CSharpExceptionArgumentCallback_t callback = SWIG_csharp_exceptions_argument[code];
  if (callback) callback(msg, param_name);
}

#ifdef __cplusplus
extern "C"
#endif
SWIGEXPORT void SWIGSTDCALL SWIGRegisterExceptionCallbacks_$module(
    SWIG_CSharpExceptionCallback_t application, SWIG_CSharpExceptionCallback_t arithmetic,
    SWIG_CSharpExceptionCallback_t divideByZero, SWIG_CSharpExceptionCallback_t indexOutOfRange,
    SWIG_CSharpExceptionCallback_t invalidCast, SWIG_CSharpExceptionCallback_t invalidOperation,
    SWIG_CSharpExceptionCallback_t io, SWIG_CSharpExceptionCallback_t nullReference,
    SWIG_CSharpExceptionCallback_t outOfMemory, SWIG_CSharpExceptionCallback_t overflow,
    SWIG_CSharpExceptionCallback_t system) {
  SWIG_CSharpExceptionCallback_t given[11] = { application, arithmetic, divideByZero, indexOutOfRange,
    invalidCast, invalidOperation, io, nullReference, outOfMemory, overflow, system };
  for (int i = 0; i < 11; ++i) SWIG_csharp_exceptions[i] = given[i];
}

#ifdef __cplusplus
extern "C"
#endif
SWIGEXPORT void SWIGSTDCALL SWIGRegisterExceptionArgumentCallbacks_$module(
    SWIG_CSharpExceptionArgumentCallback_t invalid, SWIG_CSharpExceptionArgumentCallback_t null,
    SWIG_CSharpExceptionArgumentCallback_t outOfRange) {
  SWIG_csharp_exceptions_argument[SWIG_CSharpArgumentException] = invalid;
  SWIG_csharp_exceptions_argument[SWIG_CSharpArgumentNullException] = null;
  SWIG_csharp_exceptions_argument[SWIG_CSharpArgumentOutOfRangeException] = outOfRange;
}

#ifdef __cplusplus
extern "C"
#endif
SWIGEXPORT void SWIGSTDCALL SWIGRegisterStringCallback_$module(SWIG_CSharpStringHelperCallback callback) {
  SWIG_csharp_string_callback = callback;
}
%}
