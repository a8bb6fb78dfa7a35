# Fails unless the program at EXE carries a manifest that asks for the invoking user's rights.
file(STRINGS "${EXE}" levels REGEX "requestedExecutionLevel[^>]*level=\"asInvoker\"")
if(NOT levels)
  message(FATAL_ERROR "${EXE} carries no manifest asking to run as the invoking user")
endif()
