# Real-time clock: the standard Time cluster; Zigbee time counts seconds from 2000-01-01 UTC.
ZORV_ZIGBEE_EPOCH = 946684800
