# The compose screen end to end on a terminal of 100 x 30.
COLUMNS_ROWS="100 30"
source "$(dirname "$0")/compose_build.sh"
