CREATE TABLE dbo.Orders (
    OrderId     int      NOT NULL PRIMARY KEY,
    CustomerId  int      NOT NULL REFERENCES dbo.Customers (CustomerId),
    OrderedOn   datetime NOT NULL,
    Amount      money    NOT NULL
)
GO

/*
  ##SUMMARY Adds an order for a customer and returns its key.
  ##PARAM @CustomerId The customer who orders.
  ##PARAM @Amount The value of the order.
*/
CREATE PROCEDURE dbo.AddOrder
    @CustomerId int,
    @Amount     money
AS
BEGIN
    DECLARE @OrderId int
    SELECT @OrderId = ISNULL(MAX(OrderId), 0) + 1 FROM dbo.Orders
    INSERT INTO dbo.Orders (OrderId, CustomerId, OrderedOn, Amount)
    VALUES (@OrderId, @CustomerId, GETDATE(), @Amount)
    EXEC dbo.GetCustomer @CustomerId
    SELECT @OrderId AS OrderId
END
GO

/*
  ##SUMMARY Orders per region.
*/
CREATE VIEW dbo.SalesByRegion
AS
SELECT c.Region, SUM(o.Amount) AS Total
FROM dbo.Orders o
JOIN dbo.Customers c ON c.CustomerId = o.CustomerId
GROUP BY c.Region
GO
